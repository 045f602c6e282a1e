// The groups of property rows that several page component kinds share: border and layout.

#include "CoreItemDescription_Utils.h"

#include <QCoreApplication>

namespace
{
// Translation context of the shared rows' captions and categories.
constexpr const char* TrContext = "CoreItemDescription";

// Every integer row is offered for multiple selection, and the given limits replace the default
// -5000..5000.
void AddIntegerRow(TVLItemDescriptionList& list, const QString& propertyName, const QString& category,
                   const QString& caption, int minValue, int maxValue)
{
    // AddItem returns the new row typed as TVLIntegerItemDescription, so its limits can be set
    // without a cast.
    auto& row = list.AddItem<TVLIntegerItemDescription>(propertyName, category, caption,
                                                        TVLItemEditorKind::Integer, true);
    row.SetMinValue(minValue);
    row.SetMaxValue(maxValue);
}
} // namespace

void AddBorderRows(TVLItemDescriptionList& list)
{
    // The category is translated once and shared by the three rows, which appear as Color, Style,
    // Width until the list is sorted.
    const QString category = QCoreApplication::translate(TrContext, "Border");
    list.AddItem<TVLItemDescription>(QStringLiteral("BorderColor"), category,
                                     QCoreApplication::translate(TrContext, "Color"),
                                     TVLItemEditorKind::Color, true);
    list.AddItem<TVLItemDescription>(QStringLiteral("BorderStyle"), category,
                                     QCoreApplication::translate(TrContext, "Style"),
                                     TVLItemEditorKind::BorderStyle, true);
    // This Width and the Width under Layout edit different properties, BorderWidth and Width, so
    // Matches keeps them apart.
    AddIntegerRow(list, QStringLiteral("BorderWidth"), category,
                  QCoreApplication::translate(TrContext, "Width"), 0, 255);
}

void AddLayoutRows(TVLItemDescriptionList& list)
{
    const QString category = QCoreApplication::translate(TrContext, "Layout");
    // Height and Width may not go below 0, while Left and Top accept -5000 to 5000.
    AddIntegerRow(list, QStringLiteral("Height"), category,
                  QCoreApplication::translate(TrContext, "Height"), 0, 5000);
    AddIntegerRow(list, QStringLiteral("Left"), category,
                  QCoreApplication::translate(TrContext, "Left"), -5000, 5000);
    AddIntegerRow(list, QStringLiteral("Top"), category,
                  QCoreApplication::translate(TrContext, "Top"), -5000, 5000);
    // The "Width" caption here and in the Border group share one translation, because the context
    // is the same.
    AddIntegerRow(list, QStringLiteral("Width"), category,
                  QCoreApplication::translate(TrContext, "Width"), 0, 5000);

    // The texts are the values the property takes (CSS keywords), so they are never translated.
    auto& visibility = list.AddItem<TVLBinaryItemDescription>(
        QStringLiteral("Visibility"), category, QCoreApplication::translate(TrContext, "Visibility"),
        TVLItemEditorKind::Binary, true);
    // No pictures are set, so UsePictures stays false; False writes "hidden" and True writes
    // "visible".
    visibility.SetFalseText(QStringLiteral("hidden"));
    visibility.SetTrueText(QStringLiteral("visible"));
}
