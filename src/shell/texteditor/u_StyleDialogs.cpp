// What the font and paragraph dialogs share: their sample, their buttons, and Apply and Revert.

#include "u_StyleDialogs.h"

#include "RichTextBridge.h"
#include "c_RichTextEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QShortcut>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

QTextEdit* AddStyleSample(QDialog& dialog, QBoxLayout& layout, int height)
{
    // The group box and the widgets in it are children of the dialog, which owns them.
    auto* group = new QGroupBox(QDialog::tr(" Sample "), &dialog);
    auto* groupLayout = new QVBoxLayout(group);
    auto* sample = new QTextEdit(group);
    sample->setObjectName(QStringLiteral("rvSample"));
    sample->setReadOnly(true);
    sample->setFixedHeight(height);
    // With no document margin and no vertical scroll bar, the whole fixed height is room for the
    // sample that ShowStyleSample centres.
    sample->document()->setDocumentMargin(0);
    sample->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    groupLayout->addWidget(sample);
    layout.addWidget(group);
    return sample;
}

void AddStyleDialogButtons(QDialog& dialog, QBoxLayout& layout, const std::function<void()>& help, bool okDefault,
                           const std::function<void()>& apply, const std::function<void()>& revert)
{
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(QDialog::tr("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    QPushButton* cancel = buttons->addButton(QDialog::tr("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    QPushButton* applyButton = buttons->addButton(QDialog::tr("Apply"), QDialogButtonBox::ApplyRole);
    applyButton->setObjectName(QStringLiteral("btnApply"));
    // With auto-default off, Return never presses the button that has focus; only OK, when
    // okDefault is true, is the default button.
    for (QPushButton* button : {ok, cancel, applyButton})
        button->setAutoDefault(false);
    ok->setDefault(okDefault);
    layout.addWidget(buttons);
    // The lambdas hold copies of apply and revert, so the caller's functions need not outlive this
    // call. OK applies before it closes the dialog as accepted.
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog, apply] {
        apply();
        dialog.done(QDialog::Accepted);
    });
    // Cancel takes back whatever Apply did before it closes the dialog as rejected.
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&dialog, revert] {
        revert();
        dialog.done(QDialog::Rejected);
    });
    // Apply applies without closing, so it can run any number of times before OK or Cancel.
    QObject::connect(applyButton, &QPushButton::clicked, &dialog, [apply] { apply(); });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &dialog);
    // F1 anywhere in the dialog calls the help function.
    QObject::connect(f1, &QShortcut::activated, &dialog, help);
}

QToolButton* MakeToggleButton(QWidget* parent, const char* name, const QString& caption, QButtonGroup* group)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setCheckable(true);
    // The button's id is the count of buttons already in the group: the first added gets 0, the
    // second 1.
    if (group)
        group->addButton(button, int(group->buttons().size()));
    return button;
}

void ShowStyleSample(QTextEdit& sample, const TRTDocument& content, const TRTStyleSheet& styles, bool wholeWidth)
{
    TRTTable table;
    table.Rows = 1;
    table.Cols = 1;
    table.BorderWidth = 0;
    table.CellPadding = 0;
    // A width percent of 0 lets the table take its content's width; it is then centred across the
    // sample below.
    table.WidthPercent = wholeWidth ? 100 : 0;
    TRTCell cell;
    cell.Content = content;
    table.Cells.push_back(std::move(cell));
    TRTDocument document;
    document.Blocks.emplace_back(std::move(table));
    QTextDocument& text = *sample.document();
    ToQTextDocument(document, styles, text);
    const int frame = 2 * sample.frameWidth();
    // A visible sample lays out at its viewport's width, a hidden one at its own width less the
    // frame on both sides.
    text.setTextWidth(sample.isVisible() ? sample.viewport()->width() : sample.width() - frame);
    // The cell stands in the middle of the sample's height.
    const auto tables = text.rootFrame()->childFrames();
    if (tables.isEmpty())
        return;
    auto* qtable = qobject_cast<QTextTable*>(tables.first());
    if (!qtable)
        return;
    QTextTableFormat format = qtable->format();
    if (!wholeWidth)
        format.setAlignment(Qt::AlignHCenter);
    const qreal height = text.documentLayout()->frameBoundingRect(qtable).height();
    // For example, with a sample 60 high, a frame width of 1 (frame 2) and a table 30 high, the
    // top margin is (60 - 2 - 30) / 2 = 14. A table taller than the room gets 0.
    format.setTopMargin(std::max<qreal>(0, (sample.height() - frame - height) / 2));
    qtable->setFormat(format);
}

void TStyleApplication::SetUp(TRichTextEdit& editor)
{
    // The style sheet and the selection are copied here so that Revert can put them back however
    // often Apply runs.
    m_Editor = &editor;
    m_SavedStyles = editor.Styles();
    const QTextCursor cursor = editor.textCursor();
    m_SelAnchor = cursor.anchor();
    m_SelPosition = cursor.position();
}

void TStyleApplication::Apply(const std::function<void(TRichTextEdit&)>& convert)
{
    if (!m_Editor)
        return;
    // Any earlier Apply is taken back first, so repeated Apply calls never pile up steps or style
    // changes.
    Revert();
    m_UndoStepsBefore = m_Editor->document()->availableUndoSteps();
    // This is set before Convert runs, so Revert restores the styles and selection even after a
    // failed Apply.
    m_Applied = true;
    try {
        convert(*m_Editor);
    } catch (const std::exception& e) {
        // The editor took the step back (a text beyond its limits); the styles go back at Revert.
        m_UndoStepsAfter = m_UndoStepsBefore;
        if (m_Editor->OnError)
            m_Editor->OnError(QString::fromStdString(e.what()));
        return;
    }
    // The undo-step counts taken before and after Convert bound what Revert takes back.
    m_UndoStepsAfter = m_Editor->document()->availableUndoSteps();
}

bool TStyleApplication::Revert()
{
    if (!m_Applied || !m_Editor)
        return false;
    m_Editor->UndoRecordedStep(m_UndoStepsBefore, m_UndoStepsAfter);
    // After one Revert the step range is empty, so a second Revert undoes nothing more but still
    // restores the saved styles and selection.
    m_UndoStepsAfter = m_UndoStepsBefore;
    m_Editor->Styles() = m_SavedStyles;
    m_Editor->SetSelection(m_SelAnchor, m_SelPosition);
    return true;
}
