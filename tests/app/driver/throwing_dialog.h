// A dialog of our own dialog layer whose buttons throw, run by the driver
// in a process of its own (tessaline_driver --throwing-dialog FILE), so that
// the layer's handling of exceptions is seen in real windows.
#pragma once
#include <string>

const int kThrowingDialog = 300;
const int kThrowOutOfMemory = 1100;
const int kThrowWhileWriting = 1101;

// Runs the dialog until Exit. The second button starts replacing file and
// throws halfway through the writing.
int RunThrowingDialog(const std::string& file);
