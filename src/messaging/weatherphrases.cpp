/*
 * Holds the storage for the two shared message strings declared in the header.
 */
#include "messaging/weatherphrases.h"

std::string AtisMessage;
std::string InfoMessage;
