#include <windows.h>
#include <commctrl.h>

#include "platform/ui/list_box.h"
