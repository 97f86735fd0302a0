#pragma once
// Puts the openers of the small windows of the File and Help menus (the
// about box, the shortcut card, the catalogue download) into the main
// window's table, each opening a new window shown plainly.
struct MenuOpeners;

void installUtilityWindowOpeners(MenuOpeners& openers);
