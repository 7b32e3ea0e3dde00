#pragma once
#include <string>

#include "platform/services.h"
#include "platform/win32/win32.h"
