// The action catalogue: the kinds the action editor offers and the kinds each component allows.

#include "CoreActionsUtils.h"

#include "CoreActions_Kinds.h"

#include <QCoreApplication>

namespace {

// The untranslated texts of one catalogued kind; QT_TRANSLATE_NOOP only marks them for extraction
// under the "CoreActionsUtils" context, and ActionCatalogue translates them under that same
// context.
struct TCatalogueText
{
    TVLActionClass ActionClass;
    // Name becomes the kind's listed title and Description its longer text once translated.
    const char* Name;
    const char* Description;
};

// Gives a new vector at each call, twenty entries; their order is the order of the catalogue and
// so of any search through it.
std::vector<TCatalogueText> CatalogueTexts()
{
    return {
        {&TVLActionBackColor::StaticClassInfo(), QT_TRANSLATE_NOOP("CoreActionsUtils", "BackColor"),
         QT_TRANSLATE_NOOP("CoreActionsUtils", "Change the BackColor")},
        {&TVLActionBackImage::StaticClassInfo(), QT_TRANSLATE_NOOP("CoreActionsUtils", "BackImage"),
         QT_TRANSLATE_NOOP("CoreActionsUtils", "Change the BackImage")},
        {&TVLActionBorder::StaticClassInfo(), QT_TRANSLATE_NOOP("CoreActionsUtils", "Border"),
         QT_TRANSLATE_NOOP("CoreActionsUtils", "Change the Border")},
        {&TVLActionCaption::StaticClassInfo(), QT_TRANSLATE_NOOP("CoreActionsUtils", "Caption"),
         QT_TRANSLATE_NOOP("CoreActionsUtils", "Change the Caption")},
        {&TVLActionChecked::StaticClassInfo(), QT_TRANSLATE_NOOP("CoreActionsUtils", "Checked"),
         QT_TRANSLATE_NOOP("CoreActionsUtils", "Change the Checked State")},
        {&TVLActionDelay::StaticClassInfo(), QT_TRANSLATE_NOOP("CoreActionsUtils", "Delay"),
         QT_TRANSLATE_NOOP("CoreActionsUtils", "Change the Delay")},
        {&TVLActionEnabled::StaticClassInfo(), QT_TRANSLATE_NOOP("CoreActionsUtils", "Enabled"),
         QT_TRANSLATE_NOOP("CoreActionsUtils", "Change the Enabled State")},
        {&TVLActionFont::StaticClassInfo(), QT_TRANSLATE_NOOP("CoreActionsUtils", "Font"),
         QT_TRANSLATE_NOOP("CoreActionsUtils", "Change the Font")},
        {&TVLActionGoTo::StaticClassInfo(), QT_TRANSLATE_NOOP("CoreActionsUtils", "GoTo"),
         QT_TRANSLATE_NOOP("CoreActionsUtils", "Go to an othter web page")},
        {&TVLActionHistoryBack::StaticClassInfo(), QT_TRANSLATE_NOOP("CoreActionsUtils", "HistoryBack"),
         QT_TRANSLATE_NOOP("CoreActionsUtils", "Action History Back")},
        {&TVLActionHistoryForward::StaticClassInfo(), QT_TRANSLATE_NOOP("CoreActionsUtils", "HistoryForward"),
         QT_TRANSLATE_NOOP("CoreActionsUtils", "Action History Forward")},
        {&TVLActionImage::StaticClassInfo(), QT_TRANSLATE_NOOP("CoreActionsUtils", "Image"),
         QT_TRANSLATE_NOOP("CoreActionsUtils", "Change the Image")},
        {&TVLActionLocation::StaticClassInfo(), QT_TRANSLATE_NOOP("CoreActionsUtils", "Location"),
         QT_TRANSLATE_NOOP("CoreActionsUtils", "Change the Location URL")},
        {&TVLActionMessage::StaticClassInfo(), QT_TRANSLATE_NOOP("CoreActionsUtils", "Message"),
         QT_TRANSLATE_NOOP("CoreActionsUtils", "Display a Message Box")},
        {&TVLActionPosition::StaticClassInfo(), QT_TRANSLATE_NOOP("CoreActionsUtils", "Position"),
         QT_TRANSLATE_NOOP("CoreActionsUtils", "Change the Position")},
        {&TVLActionReset::StaticClassInfo(), QT_TRANSLATE_NOOP("CoreActionsUtils", "Reset"),
         QT_TRANSLATE_NOOP("CoreActionsUtils", "Action reset")},
        {&TVLActionSubmit::StaticClassInfo(), QT_TRANSLATE_NOOP("CoreActionsUtils", "Submit"),
         QT_TRANSLATE_NOOP("CoreActionsUtils", "Action submit")},
        {&TVLActionText::StaticClassInfo(), QT_TRANSLATE_NOOP("CoreActionsUtils", "Text"),
         QT_TRANSLATE_NOOP("CoreActionsUtils", "Change the Text")},
        {&TVLActionTextAlign::StaticClassInfo(), QT_TRANSLATE_NOOP("CoreActionsUtils", "TextAlignement"),
         QT_TRANSLATE_NOOP("CoreActionsUtils", "Change the Text Alignement")},
        {&TVLActionVisibility::StaticClassInfo(), QT_TRANSLATE_NOOP("CoreActionsUtils", "Visibility"),
         QT_TRANSLATE_NOOP("CoreActionsUtils", "Change the visibility")},
    };
}

} // namespace

// Built once, at the first call, by a function-local static, so the texts are translated in the
// language installed at that moment and a later change of language does not reach them. Every
// entry copies its class pointer from CatalogueTexts, so the catalogue lists exactly those twenty
// kinds.
const TArrayActionsClass& ActionCatalogue()
{
    static const TArrayActionsClass catalogue = [] {
        TArrayActionsClass entries;
        for (const TCatalogueText& text : CatalogueTexts())
            entries.push_back({QCoreApplication::translate("CoreActionsUtils", text.Name), text.ActionClass, 0,
                               QCoreApplication::translate("CoreActionsUtils", text.Description)});
        return entries;
    }();
    return catalogue;
}

// A scan of the twenty entries comparing class pointers, so only that exact class matches, not one
// derived from it; the pointer returned lives in the static catalogue for the rest of the run.
const TRecActionClass* FindActionCatalogueEntry(TVLActionClass actionClass)
{
    for (const TRecActionClass& entry : ActionCatalogue())
        if (entry.ActionClass == actionClass)
            return &entry;
    return nullptr;
}

// The registry is filled once from the catalogue, so only the catalogued kinds are registered;
// TVLAction and TVLActionContainer are not among them, which is why a container's Assign and
// ReadActions skip nested containers.
TVLActionClass ActionClassFromName(const QString& className)
{
    static const TVEClassRegistry<TVLActionClassInfo> registry = [] {
        TVEClassRegistry<TVLActionClassInfo> kinds;
        for (const TRecActionClass& entry : ActionCatalogue())
            kinds.Register(*entry.ActionClass);
        return kinds;
    }();
    return registry.Find(className);
}

// Fills Array with the catalogue entries of Kinds, in the order of Kinds, and returns it; the
// entries are copies, not pointers into the catalogue.
TArrayActionsClass& FillActionClasses(TArrayActionsClass& array, const std::vector<TVLActionClass>& kinds)
{
    // An array as long as Kinds counts as filled already: for the four general kinds, the first
    // call finds size 0, not 4, and fills it; every later call finds 4 and returns it untouched.
    if (array.size() == kinds.size())
        return array;
    // Emptied first so that an array of another length is rebuilt rather than appended to.
    array.clear();
    for (TVLActionClass kind : kinds) {
        const TRecActionClass* entry = FindActionCatalogueEntry(kind);
        // Every kind must have a catalogue entry; the entry is dereferenced on the next line.
        VE_ASSERT(entry != nullptr, "Only catalogued action kinds can be allowed");
        array.push_back(*entry);
    }
    return array;
}

// The kinds with no target component, the four whose HasTarget is false; like each Init function
// below, a static array filled at the first call and shared by reference with every caller.
TArrayActionsClass& InitGeneralActionClasses()
{
    static TArrayActionsClass general;
    return FillActionClasses(general, {&TVLActionGoTo::StaticClassInfo(), &TVLActionHistoryBack::StaticClassInfo(),
                                       &TVLActionHistoryForward::StaticClassInfo(), &TVLActionMessage::StaticClassInfo()});
}

// The kinds a button allows: colour, border, caption, font, position and visibility.
TArrayActionsClass& InitButtonActionClasses()
{
    static TArrayActionsClass button;
    return FillActionClasses(button, {&TVLActionBackColor::StaticClassInfo(), &TVLActionBorder::StaticClassInfo(),
                                      &TVLActionCaption::StaticClassInfo(), &TVLActionFont::StaticClassInfo(),
                                      &TVLActionPosition::StaticClassInfo(), &TVLActionVisibility::StaticClassInfo()});
}

// Checked state, position and visibility; the same three as the radio button's.
TArrayActionsClass& InitCheckBoxActionClasses()
{
    static TArrayActionsClass checkBox;
    return FillActionClasses(checkBox, {&TVLActionChecked::StaticClassInfo(), &TVLActionPosition::StaticClassInfo(),
                                        &TVLActionVisibility::StaticClassInfo()});
}

// A combo box takes text alignment instead of a caption; the list box's set is the same six kinds.
TArrayActionsClass& InitComboBoxActionClasses()
{
    static TArrayActionsClass comboBox;
    return FillActionClasses(comboBox, {&TVLActionBackColor::StaticClassInfo(), &TVLActionBorder::StaticClassInfo(),
                                        &TVLActionFont::StaticClassInfo(), &TVLActionPosition::StaticClassInfo(),
                                        &TVLActionTextAlign::StaticClassInfo(), &TVLActionVisibility::StaticClassInfo()});
}

// The widest set, seven kinds: the button's six plus text alignment; the memo's set is the same.
TArrayActionsClass& InitEditActionClasses()
{
    static TArrayActionsClass edit;
    return FillActionClasses(edit, {&TVLActionBackColor::StaticClassInfo(), &TVLActionBorder::StaticClassInfo(),
                                    &TVLActionCaption::StaticClassInfo(), &TVLActionFont::StaticClassInfo(),
                                    &TVLActionPosition::StaticClassInfo(), &TVLActionTextAlign::StaticClassInfo(),
                                    &TVLActionVisibility::StaticClassInfo()});
}

TArrayActionsClass& InitListBoxActionClasses()
{
    static TArrayActionsClass listBox;
    return FillActionClasses(listBox, {&TVLActionBackColor::StaticClassInfo(), &TVLActionBorder::StaticClassInfo(),
                                       &TVLActionFont::StaticClassInfo(), &TVLActionPosition::StaticClassInfo(),
                                       &TVLActionTextAlign::StaticClassInfo(), &TVLActionVisibility::StaticClassInfo()});
}

TArrayActionsClass& InitMemoActionClasses()
{
    static TArrayActionsClass memo;
    return FillActionClasses(memo, {&TVLActionBackColor::StaticClassInfo(), &TVLActionBorder::StaticClassInfo(),
                                    &TVLActionCaption::StaticClassInfo(), &TVLActionFont::StaticClassInfo(),
                                    &TVLActionPosition::StaticClassInfo(), &TVLActionTextAlign::StaticClassInfo(),
                                    &TVLActionVisibility::StaticClassInfo()});
}

// A form has only the reset and submit kinds.
TArrayActionsClass& InitFormActionClasses()
{
    static TArrayActionsClass form;
    return FillActionClasses(form, {&TVLActionReset::StaticClassInfo(), &TVLActionSubmit::StaticClassInfo()});
}

TArrayActionsClass& InitRadioButtonActionClasses()
{
    static TArrayActionsClass radioButton;
    return FillActionClasses(radioButton, {&TVLActionChecked::StaticClassInfo(), &TVLActionPosition::StaticClassInfo(),
                                           &TVLActionVisibility::StaticClassInfo()});
}

// A timer's kinds change its delay and its enabled state.
TArrayActionsClass& InitTimerActionClasses()
{
    static TArrayActionsClass timer;
    return FillActionClasses(timer, {&TVLActionDelay::StaticClassInfo(), &TVLActionEnabled::StaticClassInfo()});
}
