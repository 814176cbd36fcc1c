#pragma once
// Adds the record kinds of the maker's control set to the skin's kind table, so that skins can
// list them in "SKINCONTROLS". Called once at start-up, before the first skin loads; further calls
// do nothing.

void RegisterQELSkinDataKinds();
