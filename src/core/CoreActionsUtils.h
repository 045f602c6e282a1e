#pragma once

// The action catalogue: the twenty action kinds with the names and hints under which the action
// editor offers them, the lookup of a kind by its class name, and the lists of kinds that a
// component kind (or the group of actions without a target) allows.

#include "CoreActions.h"

#include <QString>

#include <vector>

// One catalogue entry.
struct TRecActionClass
{
    QString Name;                        // shown in the action editor's tree (translated)
    TVLActionClass ActionClass = nullptr;
    int ImageIndex = 0;
    QString Description;                 // the entry's hint (translated)
};

// A list of allowed kinds. Each is one global list, filled once and shared by reference.
using TArrayActionsClass = std::vector<TRecActionClass>;

// The twenty entries in catalogue order (BackColor ... Visibility), built on first use.
const TArrayActionsClass& ActionCatalogue();
// The entry of a kind; nullptr for a class that is not catalogued.
const TRecActionClass* FindActionCatalogueEntry(TVLActionClass actionClass);

// The catalogued kind of exactly that class name ("TVLActionTextAlign"); nullptr for any other name,
// the container and the library included.
TVLActionClass ActionClassFromName(const QString& className);

// The fill operation of every list: when Array does not yet hold as many entries as Kinds, it gets
// the catalogue entries of Kinds in that order; afterwards it is left as it is. Returns Array.
// A component kind keeps one static list and fills it in its constructor.
TArrayActionsClass& FillActionClasses(TArrayActionsClass& array, const std::vector<TVLActionClass>& kinds);

// The actions without a target (GoTo, HistoryBack, HistoryForward, Message), filled on first use.
TArrayActionsClass& InitGeneralActionClasses();
// The kinds a button may target: BackColor, Border, Caption, Font, Position, Visibility.
TArrayActionsClass& InitButtonActionClasses();
// The kinds a check box may target: Checked, Position, Visibility.
TArrayActionsClass& InitCheckBoxActionClasses();
// The kinds a combo box may target: BackColor, Border, Font, Position, TextAlign, Visibility.
TArrayActionsClass& InitComboBoxActionClasses();
// The kinds an edit may target: the button's with TextAlign before Visibility.
TArrayActionsClass& InitEditActionClasses();
// The kinds a list box may target: the same as the combo box's.
TArrayActionsClass& InitListBoxActionClasses();
// The kinds a memo may target: the same as the edit's.
TArrayActionsClass& InitMemoActionClasses();
// The kinds a form may target: Reset, Submit.
TArrayActionsClass& InitFormActionClasses();
// The kinds a radio button may target: the same as the check box's.
TArrayActionsClass& InitRadioButtonActionClasses();
// The kinds a timer may target: Delay, Enabled.
TArrayActionsClass& InitTimerActionClasses();
