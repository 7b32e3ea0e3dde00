#pragma once
// The window toolkit: a small retained model of windows and controls. A
// control owns its state and raises its events synchronously, at the moments
// the windows' behaviour requires (setting the drive raises Change; setting
// the window state raises Resize). A backend mirrors that state into real
// windows, or into nothing; user actions come back in through the same entry
// points that the tests call (Click, UserSelect, UserOpen, ...).

//
// geometry.h  twips, pixels and the DPI
// control.h   what every control has, and its peer
// controls.h  the classes of control; drive_list.h and folder_list.h the two lists
// menu.h      menu items and the entries of a pop-up menu
// backend.h   what a backend makes and answers, and the look
// window.h    a window, its controls and its entry points

#include "platform/ui/backend.h"
#include "platform/ui/control.h"
#include "platform/ui/controls.h"
#include "platform/ui/drive_list.h"
#include "platform/ui/folder_list.h"
#include "platform/ui/geometry.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"
