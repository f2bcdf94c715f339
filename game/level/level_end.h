#pragma once
// What every way of ending a level shares: the reward hand-over flags and the return to the main menu.

// The scene every level returns to.
inline constexpr const char* kMainMenuScene = "MainMenuCurrent";

// Raises the flags that make the main menu's reward panel pay out once.
void raiseRewardFlags();
// Asks for the main menu; the switch happens at the end of the current frame.
void returnToMainMenu();
