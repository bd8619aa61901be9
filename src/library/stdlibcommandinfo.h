#pragma once

// A support-library command shown as a catalogue command: the help card, the library tree and
// the editor's command help display both kinds alike.

#include "catalogue.h"
#include "stdlibrecords.h"

// The catalogue record of a support-library command: its first eight fields.
CommandInfo commandInfoOf(const StdlibCommandInfo &record);
