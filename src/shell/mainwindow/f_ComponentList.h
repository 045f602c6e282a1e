#pragma once

// The component palette: one line per component kind, pressed, double-clicked or dragged to place it.

#include "VEComponentBase.h"
#include "VEMath.h"

#include <QDockWidget>
#include <QListWidget>
#include <QPixmap>

#include <vector>

class TVisualEditorDev;

// The palette's list box: one owner-drawn line per component kind. A press picks the kind for the
// editor's next insert, a double-click places one at the editor's centre and selects it, and
// moving the mouse with the button held drags the kind onto the design surface.
class TComponentListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TComponentListBox(QWidget* parent = nullptr);

    // The MIME type of a dragged line; the data is the line's text.
    static QString DragFormat();
    QSize sizeHint() const override;

signals:
    // A press, with whether it was the second press of a double-click.
    void Pressed(QListWidgetItem* item, bool secondOfDoubleClick);
    void DoubleClicked();
    void FocusLost();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_ButtonHeld = false;
    bool m_SecondPress = false;
};

// The component palette, a tool window docked left or right; owns the list box and the glyphs of
// its lines, one per kind registered with a look (PaletteClasses). Acts on the main window's editor.
class Tform_ComponentList : public QDockWidget
{
    Q_OBJECT

public:
    explicit Tform_ComponentList(TVisualEditorDev& editor, QWidget* parent = nullptr);
    ~Tform_ComponentList() override;

    // The type names of the kinds on the palette, in its order.
    static QStringList PaletteNames();

    TComponentListBox* ComponentList() const { return m_ComponentList; }
    const std::vector<QPixmap>& Glyphs() const { return m_Glyphs; }

    void ComponentListMouseDown(QListWidgetItem* item, bool secondOfDoubleClick);
    void ComponentListExit();
    void ComponentListDblClick();

    // The page component class of a palette line, or nullptr when no kind on the palette has that name.
    static TVEComponentClass ClassOfLine(const QString& paletteName);

    // Places a component of the class in the container ParentID at Position (relative to its client
    // area) as the palette does, by a drop or a double-click: one undo step that also makes it the
    // selection, reported once the addition is complete. Returns its ID.
    static QString PlaceComponent(TVisualEditorDev& editor, const QString& parentID, TVEComponentClass componentClass,
                                  TPoint position);

private:
    QListWidgetItem* SelectedLine() const;
    void LeaveInsertState();

    TVisualEditorDev& m_Editor;
    TComponentListBox* m_ComponentList;
    std::vector<QPixmap> m_Glyphs;
};
