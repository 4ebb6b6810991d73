/*
 * Registers Qt font substitutions so that each designed family name resolves to an installed
 * family.
 */
#include "ui/designed_fonts.h"

#include <QFont>
#include <QString>

using namespace Qt::Literals::StringLiterals;

namespace ui {

void substituteDesignedFonts() {
  QFont::insertSubstitution(kDesignedProportionalFont.toString(), u"IPAPGothic"_s);
  QFont::insertSubstitution(kDesignedFixedFont.toString(), u"IPAGothic"_s);
}

}  // namespace ui
