#pragma once

// The inspector's compound cell editors: a text area with small buttons beside it.

#include <QLineEdit>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QToolButton;

// A line editor with up and down buttons; takes any text, the buttons step the integer it holds
// within Min and Max (no upper bound when Max is 0 or below). Enter asks to commit (OnCommit).
class TSpinCellEditor : public QWidget
{
    Q_OBJECT

public:
    explicit TSpinCellEditor(QWidget* parent = nullptr);

    QLineEdit* Edit() const { return m_Edit; }
    QString Text() const { return m_Edit->text(); }
    void SetText(const QString& value) { m_Edit->setText(value); }
    void SetLimits(int min, int max);
    QToolButton* UpButton() const { return m_Up; }
    void Step(int delta);

    std::function<void()> OnCommit;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_Edit;
    QToolButton* m_Up;
    QToolButton* m_Down;
    int m_Min = 0;
    int m_Max = 0;
};

// A text area with one glyph button at its right that runs the row (OnExecute).
class TExecuteCellEditor : public QWidget
{
    Q_OBJECT

public:
    explicit TExecuteCellEditor(const QPixmap& glyph, QWidget* parent = nullptr);

    QLineEdit* Edit() const { return m_Edit; }
    QToolButton* Button() const { return m_Button; }

    std::function<void()> OnExecute;
    std::function<void()> OnCommit;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* m_Edit;
    QToolButton* m_Button;
};

// "#RRGGBB" in an editable list of the web colours, after a swatch of the colour the text names
// and before a button that opens the colour dialog.
class TColorCellEditor : public QWidget
{
    Q_OBJECT

public:
    static constexpr int SwatchWidth = 16;
    static constexpr int DialogButtonWidth = 18;

    explicit TColorCellEditor(const QStringList& colors, QWidget* parent = nullptr);

    // The width that shows any "#RRGGBB" text whole in the view's font and style.
    static int WidthFor(const QWidget& view);

    QLineEdit* Edit() const;
    QString Text() const;
    void SetText(const QString& value);
    // Opens the colour dialog on the current colour; a chosen colour becomes the text and commits.
    void ChooseColor();

    std::function<void()> OnCommit;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class QComboBox* m_Combo;
    QToolButton* m_DialogButton;
};

enum TDropDownStyle { dsDropDown, dsDropDownList };

// A drop-down cell editor: text area, drop-down button and command buttons 1, 2 and (when
// ShowButton3) 3, each 16 pixels wide, from the right edge leftwards; a hidden pop-up list.
class TVLComboButtonsCellEditor : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ButtonWidth = 16;

    explicit TVLComboButtonsCellEditor(QWidget* parent = nullptr);
    ~TVLComboButtonsCellEditor() override;

    TDropDownStyle Style() const { return m_Style; }
    void SetStyle(TDropDownStyle value);
    // Pictures by item index, not owned; may be none.
    const std::vector<QPixmap>* Images() const { return m_Images; }
    void SetImages(const std::vector<QPixmap>* value);
    int ItemIndex() const { return m_ItemIndex; }
    // Nothing without items; otherwise limited to the items, and the text becomes that item.
    void SetItemIndex(int value);
    const QStringList& Items() const { return m_Items; }
    void SetItems(const QStringList& value) { m_Items = value; }
    void SetShowButton3(bool value);

    QString Text() const { return m_Edit->text(); }
    void SetText(const QString& value);
    QLineEdit* Edit() const { return m_Edit; }
    QToolButton* DropDownButton() const { return m_DropDownButton; }
    // Command button 1, 2 or 3.
    QToolButton* Button(int number) const { return m_Buttons[std::size_t(number - 1)]; }
    void SetButtonPicture(int number, const QPixmap& picture);
    QListWidget* PopupList() const { return m_PopupList; }
    // The text area: the client area less the buttons, and less the picture's width + 2 when
    // pictures are shown.
    QRect TextRect() const;

    void OpenList();
    void CloseList();

    std::function<void()> OnPopupButtonClick;
    std::function<void()> OnButton1Click;
    std::function<void()> OnButton2Click;
    std::function<void()> OnButton3Click;
    // A choice in the list, or Enter in the text: the cell's value is to be kept.
    std::function<void()> OnCommit;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayoutChildren();
    void ListChosen(QListWidgetItem* item);
    // Up and Down and the wheel; true when the key was one of them.
    bool StepKey(int key);

    TDropDownStyle m_Style = dsDropDown;
    int m_DropDownCount = 8;
    const std::vector<QPixmap>* m_Images = nullptr;
    int m_ItemIndex = -1;
    int m_ItemHeight = 16;
    QStringList m_Items;
    bool m_ShowButton3 = false;
    QLineEdit* m_Edit;
    QToolButton* m_DropDownButton;
    std::array<QToolButton*, 3> m_Buttons{};
    QListWidget* m_PopupList;
};

// The library chooser's editor: the open, clear and reset-size pictures on buttons 1, 2 and 3.
class TVLLibraryEditor : public TVLComboButtonsCellEditor
{
    Q_OBJECT

public:
    explicit TVLLibraryEditor(QWidget* parent = nullptr);
};
