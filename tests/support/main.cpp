/*
 * Runs the GoogleTest tests with engine log capture on and echo off.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  engine::log::setCapture(true);
  engine::log::setEcho(false);
  return RUN_ALL_TESTS();
}
