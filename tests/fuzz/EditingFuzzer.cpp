// Fuzzer of a user's editing of a web page, one command at a time, with undo and redo checked.
//
// libFuzzer target: a user's editing of a web page, read from the input one command at a time (a
// byte naming the command, then the bytes it takes): adding components of twelve kinds into the
// page or a panel, selecting, deleting, moving, aligning, arranging, writing properties, copying,
// cutting and pasting through the clipboard road, undoing and redoing. After every command the page
// must be sound; a command records at most one undo step, and one that records none leaves the page
// alone; each Undo must give back the page and its selection as they were before the step it takes
// back, each Redo as they were after it.

#include "CoreComponents.h"
#include "FuzzWebPage.h"
#include "f_MainClipboard.h"

#include <cstdint>
#include <vector>

namespace {

TFuzzProgram g_Program;
// The clipboard of the copy, cut and paste commands, and whether its data came from a cut.
QByteArray g_Clipboard;
bool g_CutPending = false;

// The input, read a byte at a time; zeros once it runs out.
class TCommandReader
{
public:
    TCommandReader(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}
    bool AtEnd() const { return m_Next >= m_Size; }
    int Byte() { return m_Next < m_Size ? m_Data[m_Next++] : 0; }
    int Peek() const { return m_Next < m_Size ? m_Data[m_Next] : 0; }
    int Signed() { return Byte() - 128; }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_Next = 0;
};

void Collect(TVEComponent& component, std::vector<TVEComponent*>& all)
{
    all.push_back(&component);
    for (TVEComponent* child : component.Children())
        Collect(*child, all);
}

// The component the byte picks, the page included (it comes first).
TVEComponent& Pick(TVisualEditorDev& editor, int byte)
{
    std::vector<TVEComponent*> all;
    Collect(*editor.Container(), all);
    return *all[size_t(byte) % all.size()];
}

const char* const Kinds[] = {
    "TVEComponentButton", "TVEComponentEdit", "TVEComponentMemo", "TVEComponentCheckBox",
    "TVEComponentRadioButton", "TVEComponentComboBox", "TVEComponentListBox", "TVEComponentPanel",
    "TVEComponentForm", "TVEComponentTimer", "TVEComponentImage", "TVEComponentIFrame",
};
const char* const Properties[] = {"Left", "Top", "Width", "Height", "Name", "Caption", "ZOrder", "Visibility"};

// One command; the editor's own refusals (EVEError) are part of using it.
void Run(TVisualEditorDev& editor, TCommandReader& in)
{
    const int command = in.Byte() % 16;
    switch (command) {
    case 0: {
        const QString kindName = QString::fromLatin1(Kinds[in.Byte() % std::size(Kinds)]);
        const TVEComponentClass kind = ComponentClassFromName(kindName);
        TVEComponent& parent = Pick(editor, in.Byte());
        const TPoint position{in.Signed() * 4, in.Signed() * 4};
        editor.AddComponentAt(parent.IsContainer() ? parent.ID() : editor.Container()->ID(), kind, position, true);
        break;
    }
    case 1: editor.ToggleSelection(Pick(editor, in.Byte()).ID(), true); break;
    case 2: editor.SelectAll(true); break;
    case 3: editor.SelectNone(true); break;
    case 4: editor.DeleteSelection(true); break;
    case 5: editor.MoveSelection(in.Signed(), in.Signed(), true); break;
    case 6:
        switch (in.Byte() % 8) {
        case 0: editor.AlignLefts(true); break;
        case 1: editor.AlignCenters(true); break;
        case 2: editor.AlignRights(true); break;
        case 3: editor.AlignTops(true); break;
        case 4: editor.AlignMiddles(true); break;
        case 5: editor.AlignBottoms(true); break;
        case 6: editor.GravityLeft(true); break;
        default: editor.GravityTop(true); break;
        }
        break;
    case 7:
        switch (in.Byte() % 4) {
        case 0: editor.BringToFront(true); break;
        case 1: editor.SendToBack(true); break;
        case 2: editor.BringForward(true); break;
        default: editor.SendBackward(true); break;
        }
        break;
    case 8: {
        const QString id = Pick(editor, in.Byte()).ID();
        const QString property = QString::fromLatin1(Properties[in.Byte() % std::size(Properties)]);
        static const char* const texts[] = {"0", "-5", "40", "32767", "Renamed", "2x", "", "hidden", "visible", "<b>"};
        const int which = in.Byte();
        QString value = which < 128 ? QString::fromLatin1(texts[which % std::size(texts)])
                                    : QString::number(in.Signed() * 37);
        // What the property editor lets through: names that are identifiers, sizes that are not
        // negative.
        if (property == QLatin1String("Name") && !IsValidComponentName(value))
            break;
        if ((property == QLatin1String("Width") || property == QLatin1String("Height")) && value.startsWith(u'-'))
            value.remove(0, 1);
        editor.SetCompProperty(id, property, value, true);
        break;
    }
    case 9:
        // Copy, as the command does: the top-level selection goes to the clipboard.
        TMainClipboardCommands::SelectTopLevelOnly(editor);
        g_Clipboard = TMainClipboardCommands::SelectionData(editor);
        g_CutPending = false;
        break;
    case 10: {
        // Cut: the copy and the deletion as one undo step.
        g_CutPending = true;
        auto update = editor.UpdateGuard();
        auto group = editor.UndoGroupGuard();
        TMainClipboardCommands::SelectTopLevelOnly(editor);
        g_Clipboard = TMainClipboardCommands::SelectionData(editor);
        editor.DeleteSelection(true);
        break;
    }
    case 11:
        if (!g_Clipboard.isEmpty()) {
            const bool keepIDs = g_CutPending;
            g_CutPending = false;
            TMainClipboardCommands::PasteData(editor, g_Clipboard, keepIDs);
        }
        break;
    case 12:
        if (in.Byte() & 1)
            editor.SelectComponent(Pick(editor, in.Byte()).ID(), true);
        else
            editor.RestrictSelectionToOneLevel(true);
        break;
    case 13: {
        const TVERect area{in.Signed() * 8, in.Signed() * 8, in.Byte() * 8, in.Byte() * 8};
        editor.SelectInRect(area, (in.Byte() & 1) != 0, true);
        break;
    }
    default: break;  // Undo and Redo are run by the caller.
    }
}

// The page's signature and which components are selected: Undo gives the selection back too.
QString PageAndSelection(TVisualEditorDev& editor)
{
    QStringList selected;
    for (const TVEComponent* c : editor.Selection().Items())
        selected << c->ID();
    selected.sort();
    return FuzzPageSignature(*editor.Container()) + QStringLiteral("selected: ") + selected.join(u' ') + u'\n';
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    g_Program = FuzzStartProgram(argc, argv, "editing fuzzer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TVisualEditorDev& editor = g_Program.WebPage->Editor();
    editor.NewFile();
    g_Clipboard.clear();
    g_CutPending = false;
    // The page after each recorded step; Now is the one the page must show.
    std::vector<QString> states{PageAndSelection(editor)};
    size_t now = 0;
    TCommandReader in(data, size);
    for (int commands = 0; !in.AtEnd() && commands < 64; ++commands) {
        const int before = FuzzUndoCount(editor);
        // Undo and Redo are run here so the model can follow them.
        const int command = in.Peek() % 16;
        if (command == 14 || command == 15) {
            in.Byte();
            if (command == 14 && editor.CanUndo()) {
                editor.Undo();
                if (now == 0)
                    FuzzBroken("Undo went past the first step");
                --now;
                if (PageAndSelection(editor) != states[now])
                    FuzzBroken("Undo did not give back the page:", states[now] + QStringLiteral("----\n") +
                                                                   PageAndSelection(editor));
            } else if (command == 15 && editor.CanRedo()) {
                editor.Redo();
                ++now;
                if (now >= states.size() || PageAndSelection(editor) != states[now])
                    FuzzBroken("Redo did not give back the page");
            }
        } else {
            try {
                Run(editor, in);
            } catch (const EVEError&) {
            }
            const int after = FuzzUndoCount(editor);
            if (after > before + 1)
                FuzzBroken("one command recorded several undo steps");
            const QString page = PageAndSelection(editor);
            if (after == before + 1) {
                // A new step: the steps that could be redone are gone.
                states.resize(now + 1);
                states.push_back(page);
                ++now;
            } else if (page != states[now]) {
                FuzzBroken("a command changed the page without an undo step:",
                           states[now] + QStringLiteral("----\n") + page);
            }
        }
        QSet<QString> ids;
        QSet<QString> names;
        FuzzCheckTree(*editor.Container(), ids, names);
    }
    FuzzCheckExport(*g_Program.WebPage, g_Program.RunFolder->path());
    return 0;
}
