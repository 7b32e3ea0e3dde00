#pragma once
#include "platform/services.h"
#include "platform/headless/headless.h"
