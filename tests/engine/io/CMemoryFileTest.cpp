#include "engine/io/CMemoryFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>
