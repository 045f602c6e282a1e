#pragma once

// Shared helpers of the editor control tests: two small component kinds (a filled rectangle and a
// framed container), their class registry, component factories and a log of the host events. The
// offscreen editor, its driver and the pixel reads come from the shared harness (EditorHarness.h).

#include "EditorHarness.h"
#include "VEAssert.h"
#include "VEBitmap.h"
#include "VEComponentBase.h"
#include "VisualEditor.h"

#include <QApplication>
#include <QScrollBar>
#include <QStringList>
#include <QTest>

#include <memory>
#include <vector>
#include <ostream>

// A filled rectangle in its Fill colour (platform layout, opaque). Type name "Rect", 40 x 20.
// Its Left setter refuses values above LeftLimit (when set), so tests can make a write fail.
class TColorRect : public TVEComponent
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    using TVEComponent::TVEComponent;

    static QString GetTypeName() { return QStringLiteral("Rect"); }
    static int GetDefaultWidth() { return 40; }
    static int GetDefaultHeight() { return 20; }

    TColor Fill() const { return m_Fill; }
    void SetFill(TColor value) { m_Fill = value; }

    // Copies Fill as well, as every kind copies its own properties.
    void Assign(const TVEPersistent& source) override
    {
        if (const auto* other = dynamic_cast<const TColorRect*>(&source))
            m_Fill = other->m_Fill;
        TVEComponent::Assign(source);
    }

    void SetLeft(int value) override
    {
        if (LeftLimit > 0 && value > LeftLimit)
            throw EVEError("Left beyond the test limit");
        TVEComponent::SetLeft(value);
    }

    void Paint(TVEBitmap& buffer, const TVERect& /*viewRect*/, int x, int y) override
    {
        buffer.FillRect(x, y, VEClampToInt32(qint64(x) + Width()), VEClampToInt32(qint64(y) + Height()),
                        ColorToArgb(m_Fill, 255));
    }

    static inline int LeftLimit = 0;

private:
    TColor m_Fill = 0x0000FF;  // red
};

inline const TVEComponentClassInfo& TColorRect::StaticClassInfo()
{
    static const TVEComponentClassInfo info(TrtClassBuilder<TColorRect, TVEComponent>("TColorRect")
        .Property("Fill", &TColorRect::m_Fill, &TColorRect::SetFill).Default(0x0000FF));
    return info;
}

// A container with a 2-pixel frame: its client area is its bounds inset by 2 on every side; paints
// the frame in Fill and leaves the inside transparent. Type name "Panel", 150 x 100.
class TColorPanel : public TColorRect
{
    VE_PERSISTENT(TVEComponentClassInfo)

public:
    using TColorRect::TColorRect;

    static QString GetTypeName() { return QStringLiteral("Panel"); }
    static int GetDefaultWidth() { return 150; }
    static int GetDefaultHeight() { return 100; }

    bool IsContainer() const override { return true; }
    TVERect GetClientArea() const override
    {
        const TVERect r = GetAbsoluteBounds();
        return {r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
    }
    void Paint(TVEBitmap& buffer, const TVERect& /*viewRect*/, int x, int y) override
    {
        buffer.FrameRect(x, y, VEClampToInt32(qint64(x) + Width()), VEClampToInt32(qint64(y) + Height()), 2, 0,
                         ColorToArgb(Fill(), 255));
    }
};

inline const TVEComponentClassInfo& TColorPanel::StaticClassInfo()
{
    static const TVEComponentClassInfo info(TrtClassBuilder<TColorPanel, TColorRect>("TColorPanel"));
    return info;
}

// The test kinds by their stored class names.
inline const TVEComponentClassRegistry& EditorTestClasses()
{
    static const TVEComponentClassRegistry registry = [] {
        TVEComponentClassRegistry r;
        r.Register<TVEComponent>();
        r.Register<TColorRect>();
        r.Register<TColorPanel>();
        return r;
    }();
    return registry;
}

inline TVEComponentClass RectClass()
{
    return &TColorRect::StaticClassInfo();
}

inline TVEComponentClass PanelClass()
{
    return &TColorPanel::StaticClassInfo();
}

// Adds a rectangle (or another kind) with the given bounds under ParentID and returns its ID.
inline QString AddRect(TVisualEditorDev& editor, const QString& parentID, int left, int top, int width, int height,
                       bool recordUndo = false, TVEComponentClass kind = RectClass())
{
    return editor.AddComponent(parentID, kind, {left, top}, {width, height}, recordUndo);
}

inline QString AddPanel(TVisualEditorDev& editor, const QString& parentID, int left, int top, int width, int height,
                        bool recordUndo = false)
{
    return AddRect(editor, parentID, left, top, width, height, recordUndo, PanelClass());
}

inline TColorRect& RectOf(TVisualEditorDev& editor, const QString& id)
{
    return dynamic_cast<TColorRect&>(editor.GetComponentByID(id));
}

// The host events of an editor in the order they fire, one text each: "Selection", "Position",
// "Added Name", "BeforeDelete Name", "Renamed Old->New", "Copy", "Cut", "Paste",
// "Load file", "Save file", "NeedName".
struct TEditorEventLog
{
    QStringList Events;

    void Attach(TVisualEditorDev& editor)
    {
        editor.OnSelectionChanged = [this](TVisualEditorDev&) { Events << "Selection"; };
        editor.OnSelectionPositionChanged = [this](TVisualEditorDev&) { Events << "Position"; };
        editor.OnCompAdded = [this](TVisualEditorDev&, TVEComponent& c) { Events << "Added " + c.Name(); };
        editor.OnBeforeDeleteComp = [this](TVisualEditorDev&, TVEComponent& c) { Events << "BeforeDelete " + c.Name(); };
        editor.OnCompNameChanged = [this](TVisualEditorDev&, TVEComponent& c, const QString& oldName) {
            Events << "Renamed " + oldName + "->" + c.Name();
        };
        editor.OnCopyProcess = [this](TVisualEditorDev&) { Events << "Copy"; };
        editor.OnCutProcess = [this](TVisualEditorDev&) { Events << "Cut"; };
        editor.OnPasteProcess = [this](TVisualEditorDev&) { Events << "Paste"; };
    }

    // Events since the last call, joined by " | ".
    std::string Take()
    {
        const std::string text = Events.join(QStringLiteral(" | ")).toStdString();
        Events.clear();
        return text;
    }
};

// Root and every component under it, each before its children.
inline std::vector<TVEComponent*> TreeOf(TVEComponent& root)
{
    std::vector<TVEComponent*> all{&root};
    for (size_t i = 0; i < all.size(); ++i)
        for (TVEComponent* child : all[i]->Children())
            all.push_back(child);
    return all;
}

// Names of the direct children of a component, bottom to top.
inline QStringList ChildNames(const TVEComponent& parent)
{
    QStringList names;
    for (const TVEComponent* c : parent.Children())
        names << c->Name();
    return names;
}

// The captions of a step's leaves in execution order reversed (recording order); an editor command
// records a group.
inline QStringList Captions(const TUndoRedoAction* step)
{
    QStringList captions;
    if (const auto* group = dynamic_cast<const TUndoRedoActionGroup*>(step)) {
        for (int i = 0; i < group->Count(); ++i)
            captions << Captions(&group->Child(i));
    } else if (step) {
        captions << step->GetCaption();
    }
    return captions;
}

inline QStringList SelectedNames(const TVisualEditorDev& editor)
{
    QStringList names;
    for (const TVEComponent* c : editor.Selection().Items())
        names << c->Name();
    return names;
}

inline std::string Str(const QStringList& list)
{
    return list.join(QLatin1Char(' ')).toStdString();
}

// The message of the exception Fn throws (EVEAssertion: without file and line), or "no exception".
template <typename F>
std::string ErrorOf(F&& fn)
{
    try {
        fn();
    } catch (const EVEAssertion& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no exception";
}
