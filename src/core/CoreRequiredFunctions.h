#pragma once

// The JavaScript helper functions an exported page may need, and the writer of their text.

#include "VEUtils.h"

class TScriptGenerator;

// The JavaScript helper functions an exported page may need: the set that components and actions
// fill, and the writer of the helpers' text that the page puts at the top of its script.

// One flag per helper (rfIsVisible stands for isVisible and addHiddenInput); as a set the flags are
// the bits $1 .. $100.
enum TVLRequiredFunction : quint8 {
    rfGetObject,
    rfGetObjectStyle,
    rfSetBGColor,
    rfSwitchVisibility,
    rfGetObjectLeft,
    rfGetObjectTop,
    rfGetObjectWidth,
    rfGetObjectHeight,
    rfIsVisible,
};
using TVLRequiredFunctions = TVESet<TVLRequiredFunction>;

// Every flag; collecting may stop once a set holds them all.
constexpr TVLRequiredFunctions AllRequiredFunctions = TVLRequiredFunctions::FromBits(0x1FF);

// The set with the helpers that the chosen ones call: getObjectStyle for setBGColor,
// switchVisibility and the four position helpers, getObject for getObjectStyle.
TVLRequiredFunctions CompleteRequiredFunctions(TVLRequiredFunctions functions);

// Writes the helpers of the completed set in their fixed order (getObject, getObjectStyle, the
// position helpers, setBGColor, switchVisibility, isVisible, addHiddenInput), each at the
// generator's level followed by a line holding only the indentation.
void WriteRequiredFunctions(TScriptGenerator& generator, TVLRequiredFunctions functions);
