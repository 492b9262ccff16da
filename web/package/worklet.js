// worklet.js - the AudioWorkletProcessor 'audiozoom' (added by
// createZoomNode in index.js): one stream in constant-latency mode on a copy
// of the library of its own, instantiated from the compiled module that the
// node's processorOptions carry (a worklet can fetch nothing). The mode is
// the node's option: constant latency unless it says 'pass_through'.
//
// The AudioParam `zoom` is k-rate: read once per render quantum and handed
// to the library before the quantum is processed; any value is accepted and
// brought into 0..zoomMax by the policy's clamp (NaN gives 1.0). In
// constant-latency mode the output is the input delayed by the library's
// latency (768 frames) at every position. Messages on
// the port: { type: 'reset' } restarts the stream, { type: 'zoomMax', value }
// changes zoomMax (an invalid one is answered with { type: 'error', message }).
import { Library, Stream } from './core.js';

class AudioZoomProcessor extends AudioWorkletProcessor {
  static get parameterDescriptors() {
    return [{ name: 'zoom', defaultValue: 1, automationRate: 'k-rate' }];
  }

  constructor(options) {
    super();
    const { build, zoomMax = 4, mode = 'constant_latency' } = options.processorOptions ?? {};
    // sampleRate: the AudioWorkletGlobalScope's, the context's rate.
    this.stream = new Stream(Library.createSync(build), sampleRate, zoomMax, mode);
    this.port.onmessage = ({ data }) => {
      try {
        if (data.type === 'reset') this.stream.reset();
        else if (data.type === 'zoomMax') this.stream.zoomMax = data.value;
      } catch (e) {
        this.port.postMessage({ type: 'error', message: e.message });
      }
    };
  }

  process(inputs, outputs, parameters) {
    const input = inputs[0];
    const output = outputs[0];
    // With no input connected the channels are absent: silence goes in, so
    // the stream still plays out what it holds. A mono input is up-mixed by
    // the node (channelCount 2, explicit).
    const left = input[0];
    const right = input[1] ?? input[0];
    this.stream.processPlanar(left, right, output[0], output[1], parameters.zoom[0]);
    return true;
  }
}

registerProcessor('audiozoom', AudioZoomProcessor);
