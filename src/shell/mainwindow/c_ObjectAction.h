#pragma once

// A menu action that carries an object of the shell it does not own.

#include <QAction>

#include <typeindex>

// A menu action carrying an object it does not own (the preview menu's browser entries).
class TObjectAction : public QAction
{
    Q_OBJECT

public:
    using QAction::QAction;

    template <typename T>
    void SetActionObject(T* object)
    {
        m_ActionObject = object;
        m_ObjectType = typeid(T);
    }
    // The carried object when it was set with this type, else none.
    template <typename T>
    T* ActionObject() const
    {
        return m_ObjectType == std::type_index(typeid(T)) ? static_cast<T*>(m_ActionObject) : nullptr;
    }

private:
    void* m_ActionObject = nullptr;
    std::type_index m_ObjectType = typeid(void);
};
