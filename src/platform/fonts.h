#pragma once
// The faces that stand in for the old system's Traditional Chinese fonts. Their names are
// written here and nowhere else.
#include <QFont>
#include <QString>

namespace fonts {

// 新細明體 (and 細明體): the face of the windows and of most printed text. A Ming face whose
// Latin characters are proportional (a space of about a quarter em, as the layouts were drawn
// for) and which has a real bold.
extern const QString ming;
// 標楷體: the face of printed titles.
extern const QString kai;

// The face that stands in for a font of the old system; any other name stays as it is.
QString family(const QString& oldName);

// The printed face of a font of the old system at that size: every glyph as the face's character
// map gives it, with no substitution of the face's own (its digits next to letters, ligatures),
// so that a reader of a printed file finds every character it shows.
QFont printed(const QString& oldName, double points, bool bold);

// How far a face's baseline lies below the top of its em box, as a share of the em: where a
// line of its text stands when its characters' full height, one em, starts at a box's top. For a
// CJK face that is its ideographic em box (0.88 for the Ming face), not its taller line ascent.
double emAscent(const QFont& font);

// 新細明體 12 pt, the windows' usual font.
QFont application();
// Makes it the font of every window and message box that names no other.
void useApplicationFont();

}  // namespace fonts
