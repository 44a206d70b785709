// GLFW's native access on X11, declared here: GLFW's own header for it also
// pulls in the RandR extension's headers, which nothing here needs.
#pragma once

#include <X11/Xlib.h>

struct GLFWwindow;

extern "C" {
Display* glfwGetX11Display(void);
Window glfwGetX11Window(GLFWwindow* window);
}
