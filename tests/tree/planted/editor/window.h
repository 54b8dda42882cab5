// Planted: only here so that the upward includes name a real file.
