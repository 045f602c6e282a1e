#pragma once

// Shows an editor as the main window's editor for a scope, with run services in a temporary folder
// when none run yet.

#include "CoreServices.h"
#include "CoreUtils.h"
#include "VisualEditor.h"

#include <QTemporaryDir>

#include <memory>

class TTestMainEditor
{
public:
    explicit TTestMainEditor(TVisualEditorDev* editor)
    {
        if (!TCoreServices::Exists()) {
            m_Temp = std::make_unique<QTemporaryDir>();
            m_Services = std::make_unique<TCoreServices>(TRunFolderPlaces{m_Temp->path(), m_Temp->path(), m_Temp->path()});
        }
        m_Former = TCoreServices::Instance().MainEditor();
        TCoreServices::Instance().RegisterMainEditor(editor);
    }
    ~TTestMainEditor()
    {
        if (TCoreServices::Exists())
            TCoreServices::Instance().RegisterMainEditor(m_Former);
        m_Services.reset();
    }
    TTestMainEditor(const TTestMainEditor&) = delete;
    TTestMainEditor& operator=(const TTestMainEditor&) = delete;

private:
    std::unique_ptr<QTemporaryDir> m_Temp;
    std::unique_ptr<TCoreServices> m_Services;
    TVisualEditorDev* m_Former = nullptr;
};
