#pragma once

void registerGunframeworkTypes();
