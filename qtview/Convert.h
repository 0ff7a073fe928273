#pragma once

#include "platform/forms/Types.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <string>

namespace qtview {

// Twips and pixels at the screen's twips per pixel (which the model may
// override, so that layouts for large fonts can be looked at).
int to_px_x(forms::Twips twips);
int to_px_y(forms::Twips twips);
forms::Twips to_twips_x(int px);
forms::Twips to_twips_y(int px);
QRect to_px(forms::Twips left, forms::Twips top, forms::Twips width, forms::Twips height);

// A colour as the model stores it (red + 256 * green + 65536 * blue), or a
// system colour (the high bit set, the low byte naming the system colour).
QColor to_qcolor(forms::Color color);
forms::Color from_qcolor(const QColor& color);

// The fonts the windows were designed with have metric twins among the
// Liberation fonts; the others keep their name. The size is set in pixels
// at the model's twips per pixel, so that text fits where the layout expects.
QString font_family(const std::string& name);
QFont to_qfont(const forms::Font& font);

inline QString qstr(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
inline std::string str(const QString& text) { return text.toUtf8().toStdString(); }

// A caption with access-key marks: "&" before a letter marks the key, "&&"
// is an ampersand. Shown without the marks where the widget does not draw them.
QString without_access_marks(const std::string& caption);

}
