// Anchor of the Windows framework library.
