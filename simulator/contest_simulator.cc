#include "simulator/contest_simulator.h"
