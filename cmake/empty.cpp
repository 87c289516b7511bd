// Placeholder for layers that have no sources yet.
