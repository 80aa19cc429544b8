"""A headless player for Zelgara: drives zelgara-sim by clicks, keys and waits."""
