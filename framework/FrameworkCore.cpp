// Anchor of the platform-neutral framework library.
