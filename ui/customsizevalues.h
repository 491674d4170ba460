// CustomSizeValues: the custom page size dialog's lengths, owned by the
// dialog: the width and height as typed, and their limits as the core driver
// publishes them.
#pragma once

#include "common/multiunitvalue.h"

struct CustomSizeValues {
  CustomSizeValues()
      : width(TRUE), height(TRUE), widthMinimum(TRUE), widthMaximum(TRUE), heightMinimum(TRUE), heightMaximum(TRUE) {}

  MultiUnitValue width;
  MultiUnitValue height;
  MultiUnitValue widthMinimum;
  MultiUnitValue widthMaximum;
  MultiUnitValue heightMinimum;
  MultiUnitValue heightMaximum;
};
