#pragma once

#include <QFont>

namespace platform {

// The screens name "ＭＳ Ｐゴシック"; it stands for IPA P Gothic here.
QString msPGothicFamily();
void installFontSubstitutions();
QFont msPGothic(int pointSize, bool bold = false);

} // namespace platform
