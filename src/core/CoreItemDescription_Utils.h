#pragma once

// The groups of property rows that several page component kinds share.

#include "CoreItemDescription.h"

// Appends the Border rows (colour, style, width 0..255); for the kinds that draw a border.
void AddBorderRows(TVLItemDescriptionList& list);

// Appends the Layout rows (height, left, top, width and visibility); every kind has them.
void AddLayoutRows(TVLItemDescriptionList& list);
