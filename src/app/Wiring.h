#pragma once
namespace teien {
class Window;
// Connects the window's controls, menus, timers and devices to their handlers.
void Wire(Window& w);
} // namespace teien
