#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

namespace tessimor {

// The object names of the controls of `window` whose caption or text does not fit inside
// them in their own font: buttons (beside a check box's indicator), labels, frame titles and
// text boxes (one line of their font). Empty when every caption fits.
QStringList CaptionsThatDoNotFit(const QWidget* window);

// Every pair of visible sibling controls of the window's client area (and of the frames in it)
// whose rectangles overlap, as "first|second" with the names in order. The frames hold their
// controls and "Tran to" lies under the boxes beside it, so some overlaps are designed: a test
// compares this set with the set of the usual layout.
QSet<QString> OverlappingControls(const QWidget* client);

// The access-key faults of the menu bar and every menu of `window`, one text each: an access
// key ("&" before a letter) that two items of one menu share, or a named item (an item with an
// object name) without one. Empty when every item of every menu has a key of its own.
QStringList AccessKeyFaults(const QWidget* window);

}  // namespace tessimor
