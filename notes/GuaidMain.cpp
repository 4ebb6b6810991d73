#include "notes/GuaidMain.h"

using namespace Qt::Literals::StringLiterals;

TGuaid::TGuaid() : ui::Form(u"ご案内"_s) {}
