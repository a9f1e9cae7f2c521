#version 300 es
// Picture layers: where the second texture channel's w is 0 the base image (_Emission) shows,
// where it is 1 the vertex colour multiplied by it does, so the line art's ink stays on top of
// the paint and its white paper takes the colour. Transparent parts of the image count as paper.
precision mediump float;

in vec4 vColor;
in vec2 vUv0;
in vec4 vUv1;

uniform sampler2D _Emission;
uniform vec4 _Emission_ST;
uniform vec4 _Color;

out vec4 fragColor;

void main() {
    vec4 image = texture(_Emission, vUv0 * _Emission_ST.xy + _Emission_ST.zw) * _Color;
    vec3 ink = mix(vec3(1.0), image.rgb, image.a);
    vec4 painted = vec4(vColor.rgb * ink, vColor.a);
    fragColor = mix(image, painted, clamp(vUv1.w, 0.0, 1.0));
}
