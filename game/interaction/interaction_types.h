#pragma once

// Registers the interaction package's components and its content rules.
void registerInteractionTypes();
