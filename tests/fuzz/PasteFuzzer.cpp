// Fuzzer of the paste of clipboard data into a web page, with its undo and redo.
//
// libFuzzer target: the paste of clipboard data into a web page. The first byte of an input chooses
// whether the page's panel is the one selected component (so the paste goes into it) and whether
// the stored IDs are kept, as after a cut; the rest is the data under the program's clipboard type.
// Whatever it holds, a paste either fails and leaves the page and its undo history as they were, or
// leaves a sound page whose export keeps its raw-text elements whole; one Undo then gives back the
// page as it was and one Redo the page as pasted.

#include "CoreActions_Kinds.h"
#include "CoreComponentsForm.h"
#include "CoreComponentsPanel.h"
#include "FuzzWebPage.h"
#include "f_MainClipboard.h"

#include <cstdint>

namespace {

TFuzzProgram g_Program;

// A button bound to a message, a panel holding an edit: what a paste meets on a page in use.
void BuildPage(TVisualEditorDev& editor, bool selectPanel)
{
    editor.NewFile();
    auto& page = static_cast<TVEComponentWebPage&>(*editor.Container());
    const QString button = editor.AddComponentAt(page.ID(), &TVEComponentButton::StaticClassInfo(), {10, 10}, false);
    auto& clicked = dynamic_cast<TCoreComponentBase&>(editor.GetComponentByID(button));
    TVLAction* message = page.ActionLibrary().AddAction<TVLActionMessage>(QStringLiteral("General Actions"));
    TVLEvent* event = clicked.Events().FindEvent(QStringLiteral("OnClick"));
    event->InsertActionID(&TVLActionID::StaticClassInfo(), message->ID(), 0);
    const QString panel = editor.AddComponentAt(page.ID(), &TVEComponentPanel::StaticClassInfo(), {100, 10}, false);
    editor.AddComponentAt(panel, &TVEComponentEdit::StaticClassInfo(), {5, 5}, false);
    editor.UndoRedo().ClearStacks();
    if (selectPanel)
        editor.SelectComponent(panel, false);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    g_Program = FuzzStartProgram(argc, argv, "paste fuzzer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    TVisualEditorDev& editor = g_Program.WebPage->Editor();
    BuildPage(editor, (data[0] & 1) != 0);
    const bool keepIDs = (data[0] & 2) != 0;
    const QString before = FuzzPageSignature(*editor.Container());
    const int undoBefore = FuzzUndoCount(editor);

    try {
        const QByteArray clipboard(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
        TMainClipboardCommands::PasteData(editor, clipboard, keepIDs);
    } catch (const EVEError&) {
        if (FuzzPageSignature(*editor.Container()) != before)
            FuzzBroken("a failed paste changed the page:",
                       before + QStringLiteral("----\n") + FuzzPageSignature(*editor.Container()));
        if (FuzzUndoCount(editor) != undoBefore || editor.CanRedo())
            FuzzBroken("a failed paste changed the undo history");
        return 0;
    }

    QSet<QString> ids;
    QSet<QString> names;
    FuzzCheckTree(*editor.Container(), ids, names);
    const QString pasted = FuzzPageSignature(*editor.Container());
    FuzzCheckExport(*g_Program.WebPage, g_Program.RunFolder->path());
    if (FuzzUndoCount(editor) > undoBefore + 1)
        FuzzBroken("a paste left more than one undo step");
    if (FuzzUndoCount(editor) == undoBefore + 1) {
        editor.Undo();
        if (FuzzPageSignature(*editor.Container()) != before)
            FuzzBroken("Undo did not give the page back:", before + QStringLiteral("----\n") +
                                                            FuzzPageSignature(*editor.Container()));
        editor.Redo();
        if (FuzzPageSignature(*editor.Container()) != pasted)
            FuzzBroken("Redo did not give the paste back:", pasted + QStringLiteral("----\n") +
                                                             FuzzPageSignature(*editor.Container()));
    } else if (pasted != before) {
        FuzzBroken("a paste that recorded nothing changed the page");
    }
    return 0;
}
