#pragma once
  #  include "storage/favorites.h"
#include "text/number_text.h"
