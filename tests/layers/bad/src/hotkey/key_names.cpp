#include "hotkey/hotkey_text.h"
#include "widgets/gauge.h"

#include <string>
#include <windows.h>
#include<shellapi.h>
