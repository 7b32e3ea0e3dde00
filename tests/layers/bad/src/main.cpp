#include <windows.h>

#include "platform/win32/win32.h"
#include "storage/drive_names.h"
