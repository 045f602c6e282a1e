// The JavaScript helper functions an exported page may need, and the writer of their text.

#include "CoreRequiredFunctions.h"

#include "CoreScriptGenerator.h"

#include <initializer_list>

namespace {

// A helper's text: the header, then body lines; a line "{" or "}" of the body opens or closes an
// inner block, and every other line stands at the body's current depth.
void WriteFunction(TScriptGenerator& generator, const QString& header, std::initializer_list<const char*> body)
{
    // The header stands at the generator's current level and the body one block deeper. The final
    // EndBlock closes that body and the empty line follows it. A body whose "{" and "}" lines do
    // not pair leaves the generator at a different level than it started. In getObject's body, for
    // example, three pairs bring the depth back to the body's own before "return null".
    generator.AddLine(header);
    generator.BeginBlock(true);
    for (const char* line : body) {
        const QString text = QString::fromUtf8(line);
        if (text == u"{")
            generator.BeginBlock(true);
        else if (text == u"}")
            generator.EndBlock(true);
        else
            generator.AddLine(text);
    }
    generator.EndBlock(true);
    generator.AddLine(QString());
}

// The helper's name is its word with the first letter capitalized, so "left" gives getObjectLeft.
// The word itself is the style key read from currentStyle or the computed style, and the result
// passes through parseInt. The word must not be empty, since its first character is read; each
// caller passes one of four fixed words.
void WritePositionHelper(TScriptGenerator& generator, const char* what)
{
    const QString word = QString::fromLatin1(what);
    QString name = word;
    name[0] = name[0].toUpper();
    generator.AddLine(QStringLiteral("function getObject%1(obj)").arg(name));
    generator.BeginBlock(true);
    generator.AddLine(QStringLiteral("var theObj = getObject(obj)"));
    generator.AddLine(QStringLiteral("if (theObj.currentStyle)"));
    // The leading space makes the return the one-line body of the if above it, indented by one
    // space rather than opened as a block.
    generator.AddLine(QStringLiteral(" return parseInt(theObj.currentStyle[\"%1\"])").arg(word));
    generator.AddLine(QStringLiteral("if (document.defaultView.getComputedStyle(theObj, \"\").getPropertyValue)"));
    generator.AddLine(
        QStringLiteral(" return parseInt(document.defaultView.getComputedStyle(theObj, \"\").getPropertyValue(\"%1\"))")
            .arg(word));
    generator.EndBlock(true);
    generator.AddLine(QString());
}

} // namespace

TVLRequiredFunctions CompleteRequiredFunctions(TVLRequiredFunctions functions)
{
    // Any of these six brings in getObjectStyle, and getObjectStyle then brings in getObject; the
    // two steps run in this order so one pass adds both. For {rfGetObjectTop}: the intersection is
    // not empty, so rfGetObjectStyle is added, then rfGetObject, giving three flags.
    const TVLRequiredFunctions needStyle{rfSetBGColor,    rfSwitchVisibility, rfGetObjectLeft,
                                         rfGetObjectTop,  rfGetObjectWidth,   rfGetObjectHeight};
    if (!(functions * needStyle).IsEmpty())
        functions.Include(rfGetObjectStyle);
    if (functions.Contains(rfGetObjectStyle))
        functions.Include(rfGetObject);
    return functions;
}

void WriteRequiredFunctions(TScriptGenerator& generator, TVLRequiredFunctions functions)
{
    // Completing here lets callers pass the flags as they were collected. The checks below then
    // run in a fixed order that writes getObject and getObjectStyle ahead of the helpers that
    // follow them.
    functions = CompleteRequiredFunctions(functions);
    if (functions.Contains(rfGetObject)) {
        WriteFunction(generator, QStringLiteral("function getObject(obj)"),
                      {"if (document.layers)", "{", "if (typeof obj == \"string\") return document.layers[obj]",
                       "else return obj", "}", "if (document.all)", "{",
                       "if (typeof obj == \"string\") return document.all(obj)", "else return obj", "}",
                       "if (document.getElementById)", "{",
                       "if (typeof obj == \"string\") return document.getElementById(obj)", "else return obj", "}",
                       "return null"});
    }
    if (functions.Contains(rfGetObjectStyle)) {
        WriteFunction(generator, QStringLiteral("function getObjectStyle(obj)"),
                      {"var theObj", "theObj = getObject(obj)", "if (theObj == null) return null",
                       "if (document.layers) return theObj", "return theObj.style"});
    }
    if (functions.Contains(rfGetObjectLeft))
        WritePositionHelper(generator, "left");
    if (functions.Contains(rfGetObjectTop))
        WritePositionHelper(generator, "top");
    if (functions.Contains(rfGetObjectWidth))
        WritePositionHelper(generator, "width");
    if (functions.Contains(rfGetObjectHeight))
        WritePositionHelper(generator, "height");
    if (functions.Contains(rfSetBGColor)) {
        WriteFunction(generator, QStringLiteral("function setBGColor(obj, color)"),
                      {"var theObj = getObjectStyle(obj)", "if (theObj.bgColor) theObj.bgColor = color",
                       "else if (typeof theObj.backgroundColor != \"undefined\") theObj.backgroundColor = color"});
    }
    // The generated toggle treats every visibility other than "hidden" as shown. An "inherit" or
    // "visible" element is therefore hidden, and a hidden one is set to "inherit".
    if (functions.Contains(rfSwitchVisibility)) {
        WriteFunction(generator, QStringLiteral("function switchVisibility(obj)"),
                      {"var theObj = getObject(obj)", "var theObjStyle = getObjectStyle(obj)",
                       "if (theObj.currentStyle)", " var isVisible = theObj.currentStyle[\"visibility\"]",
                       "else if (document.defaultView.getComputedStyle(theObj, \"\").getPropertyValue)",
                       " var isVisible = document.defaultView.getComputedStyle(theObj, \"\").getPropertyValue(\"visibility\")",
                       "if (isVisible == \"hidden\") theObjStyle.visibility = \"inherit\"",
                       "else theObjStyle.visibility = \"hidden\""});
    }
    if (functions.Contains(rfIsVisible)) {
        WriteFunction(generator, QStringLiteral("function isVisible(obj)"),
                      {"var theObj = getObject(obj)", "var isVisible = \"hidden\"", "if (theObj.currentStyle)",
                       "  isVisible = theObj.currentStyle[\"visibility\"]",
                       "else if (document.defaultView.getComputedStyle(theObj, \"\").getPropertyValue)",
                       "  isVisible = document.defaultView.getComputedStyle(theObj, \"\").getPropertyValue(\"visibility\")",
                       "if (isVisible == \"hidden\")", "  return false", "else", "  return true"});
        // addHiddenInput returns false and adds nothing when the element is not visible, is an
        // unchecked checkbox or radio, or is a select with no selection. Otherwise it appends a
        // hidden input carrying the element's value to the form. The input is named by the
        // element's id, except for a radio with a non-empty name, which keeps that name.
        WriteFunction(
            generator, QStringLiteral("function addHiddenInput(form, obj)"),
            {"if (!isVisible(obj)) return false", "var origObj = getObject(obj)",
             "if ( ( ( (origObj.type == \"checkbox\") || (origObj.type == \"radio\") ) && (!origObj.checked) ) ||",
             "     ( ( (origObj.type == \"select-one\") || (origObj.type == \"select-multiple\") ) && (origObj.selectedIndex == -1) ) )",
             "  return false", "var formObj = getObject(form)", "var ctrlObj = document.createElement(\"input\")",
             "ctrlObj.type = \"hidden\"", "if (origObj.type != \"radio\")", "  ctrlObj.name = origObj.id", "else", "{",
             "if (origObj.name != \"\")", "  ctrlObj.name = origObj.name", "else", "  ctrlObj.name = origObj.id", "}",
             "ctrlObj.value = origObj.value", "formObj.appendChild(ctrlObj)", "return true"});
    }
}
