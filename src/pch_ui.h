// Precompiled header of the user-interface targets.
#pragma once

#include "pch.h"

#include <QtGui>
#include <QtWidgets>
