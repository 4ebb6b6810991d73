#pragma once

#include "ui/form.h"

// The switch notes dialog, created hidden at start and shown modally for one switch.
class TGuaid : public ui::Form {
 public:
  TGuaid();
};
