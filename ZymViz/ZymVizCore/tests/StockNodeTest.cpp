// Stock scene nodes: their geometry and texts, how they draw on a recording device, and how the
// frame drawer and the picker reach them.
