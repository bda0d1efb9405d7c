// The window's wording of what went wrong, in the window's language: the model reports a failure
// as a value and only the front end turns it into a sentence.
#pragma once

#include "Errors.h"

#include <QString>

#include <exception>

// A model failure as the window tells it.
QString ErrorText(const TErrorValue& Value);

// The text of any exception for a message: a model failure worded as above, anything else by
// its own text.
QString ErrorText(const std::exception& Error);

// The operating system's cause (an errno), in the window's language where it is a common one.
QString OsCauseText(int Errno);
