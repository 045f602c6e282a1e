#pragma once

// "Values editor ...": the options of a combo box or list box, with the value preselected when the
// page loads.

#include <QDialog>
#include <QStyledItemDelegate>

#include <memory>
#include <vector>

class QListWidget;
class QPushButton;
class TCoreComponentBase;
class TVLValue;

// The values editor. Works on copies of the component's values (each with a same-GUID copy of its
// references, so the same actions) that it owns; OK writes them back into the component, Cancel
// leaves it untouched. The caller records the undo step and sets SelectedIndex after OK.
class TForm_ValuesEdit : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_ValuesEdit(QWidget* parent = nullptr);
    ~TForm_ValuesEdit() override;

    // False for a kind without options (nothing is shown then); otherwise fills the list.
    bool SetComponent(TCoreComponentBase* component);

    // Position of the preselected value, -1 for none; read after OK.
    int SelectedIndex() const { return m_SelectedIndex; }
    // The working values' texts in their order.
    QStringList Texts() const;
    const TVLValue& WorkingValue(int row) const { return *m_Values[std::size_t(row)]; }

    void BtnSetSelectedClick();
    void BtnAddClick();
    void BtnDeleteClick();
    void BtnMoveUpClick();
    void BtnMoveDownClick();
    void BtnOKClick();

    QListWidget* ListValues() const { return m_ListValues; }
    QPushButton* BtnSetSelected() const { return m_BtnSetSelected; }
    QPushButton* BtnAdd() const { return m_BtnAdd; }
    QPushButton* BtnDelete() const { return m_BtnDelete; }
    QPushButton* BtnMoveUp() const { return m_BtnMoveUp; }
    QPushButton* BtnMoveDown() const { return m_BtnMoveDown; }
    QPushButton* BtnOK() const { return m_BtnOK; }
    QPushButton* BtnCancel() const { return m_BtnCancel; }

private:
    void ListValuesClick();
    void ClearPreselection();
    void AddWorking(std::unique_ptr<TVLValue> value);
    void Exchange(int row, int other);
    int SelectedRow() const;

    TCoreComponentBase* m_Component = nullptr;
    QString m_OwnValue;
    int m_SelectedIndex = -1;
    QString m_SelectedValue;
    std::vector<std::unique_ptr<TVLValue>> m_Values;

    QListWidget* m_ListValues;
    QPushButton* m_BtnSetSelected;
    QPushButton* m_BtnAdd;
    QPushButton* m_BtnDelete;
    QPushButton* m_BtnMoveUp;
    QPushButton* m_BtnMoveDown;
    QPushButton* m_BtnOK;
    QPushButton* m_BtnCancel;
};

// Paints a value: the preselected one bold and red, the selected entry on RGB 189, 205, 249.
class TValuesListDelegate : public QStyledItemDelegate
{
public:
    explicit TValuesListDelegate(TForm_ValuesEdit& dialog) : QStyledItemDelegate(&dialog), m_Dialog(dialog) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TForm_ValuesEdit& m_Dialog;
};
