#pragma once

// The table dialogs of the rich-text editor: "Insert Table" (rows, columns and the table's settings)
// and "Table Properties" (the table's widths, borders, spacing and colours, and the selected cells'
// colour, width and vertical alignment). Both work on copies; the caller applies them after OK.

#include "RichTextDocument.h"

#include <QDialog>

class QComboBox;
class QSpinBox;
class TColorBox;

// The table settings' controls, shared by both dialogs.
class TTableSettingsPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TTableSettingsPanel(QWidget* parent);
    void SetSettings(const TRTTable& settings);
    // The settings shown, the others taken from Base.
    TRTTable Settings(const TRTTable& base) const;

    QSpinBox& Width() const { return *m_Width; }
    QSpinBox& BorderWidth() const { return *m_BorderWidth; }
    QComboBox& BorderStyle() const { return *m_BorderStyle; }
    QSpinBox& CellBorderWidth() const { return *m_CellBorderWidth; }
    QComboBox& CellBorderStyle() const { return *m_CellBorderStyle; }
    QSpinBox& CellSpacing() const { return *m_CellSpacing; }
    QSpinBox& CellPadding() const { return *m_CellPadding; }

private:
    QSpinBox* m_Width;
    QSpinBox* m_BorderWidth;
    QComboBox* m_BorderStyle;
    TColorBox* m_BorderColor;
    TColorBox* m_BorderLightColor;
    QSpinBox* m_CellBorderWidth;
    QComboBox* m_CellBorderStyle;
    TColorBox* m_CellBorderColor;
    TColorBox* m_CellBorderLightColor;
    QSpinBox* m_CellSpacing;
    QSpinBox* m_CellPadding;
    TColorBox* m_BackColor;
};

class TfrmInsertTable : public QDialog
{
    Q_OBJECT
public:
    TfrmInsertTable(const TRTTable& settings, QWidget* parent);
    int Rows() const;
    int Cols() const;
    TRTTable Settings() const;

    QSpinBox& RowsBox() const { return *m_Rows; }
    QSpinBox& ColsBox() const { return *m_Cols; }
    TTableSettingsPanel& Panel() const { return *m_Panel; }

private:
    TRTTable m_Base;
    QSpinBox* m_Rows;
    QSpinBox* m_Cols;
    TTableSettingsPanel* m_Panel;
};

class TfrmTableProperties : public QDialog
{
    Q_OBJECT
public:
    // Cell: the settings of the first selected cell, which the dialog applies to every selected one.
    TfrmTableProperties(const TRTTable& settings, const TRTCell& cell, QWidget* parent);
    TRTTable Settings() const;
    TRTCell Cell() const;

    TTableSettingsPanel& Panel() const { return *m_Panel; }
    QSpinBox& CellWidth() const { return *m_CellWidth; }
    QComboBox& VAlign() const { return *m_VAlign; }

private:
    TRTTable m_Base;
    TRTCell m_Cell;
    TTableSettingsPanel* m_Panel;
    QSpinBox* m_CellWidth;
    QComboBox* m_VAlign;
    TColorBox* m_CellColor;
};
